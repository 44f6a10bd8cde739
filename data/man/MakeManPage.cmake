# cmake -DPROGRAM=... -DVERSION=... -DHELP2MAN=... -DSECTIONS=... -DOUT=... -P MakeManPage.cmake
#
# The man page, made by help2man from the program's --help and --version, with every command's
# own --help as its COMMANDS section and the hand-written sections after it. The commands are
# read off the program's help, so a new one needs no change here.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help ended with ${result}")
endif()
string(REGEX MATCHALL "\n  [a-z][a-z-]+  " lines "${help}")
set(commands "[COMMANDS]\nEach command takes --help.\n")
foreach(line ${lines})
  string(STRIP "${line}" command)
  execute_process(COMMAND ${PROGRAM} ${command} --help OUTPUT_VARIABLE text
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${command} --help ended with ${result}")
  endif()
  # Backslashes are roff's escapes; a line starting with a dot or quote would be a request.
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" text "\n${text}")
  string(APPEND commands ".SS ${command}\n.nf${text}.fi\n")
endforeach()
file(READ ${SECTIONS} sections)
file(WRITE ${OUT}.h2m "${commands}\n${sections}")
execute_process(
  COMMAND ${HELP2MAN} --no-info --section=1
          "--name=edit the main-menu graphics of the strategy game Qor"
          "--version-string=qor-style-editor ${VERSION}" --include=${OUT}.h2m --output=${OUT}
          ${PROGRAM}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "help2man ended with ${result}")
endif()
