# Packs the pictures into OUT and fails when the result differs from the committed data.
# cmake -DTOOL=... -DPICTURES=... -DOUT=... -DCOMMITTED=... -P CheckDrift.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${TOOL} --pack ${PICTURES} --out ${OUT} RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "qor-make-text-templates failed")
endif()
foreach(name TextTemplateData.h TextTemplateData.cpp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${COMMITTED}/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${COMMITTED}/${name} no longer matches the pictures; "
                        "build the update-text-templates target")
  endif()
endforeach()
