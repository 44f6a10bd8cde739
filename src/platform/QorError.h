#pragma once
// The failure record carried from a failing file or data operation to the error box:
// number, description and the component that raised it.

#include <QString>
#include <cstdint>
#include <exception>

namespace qor {

// Error numbers shown in the error box; the familiar run-time error numbers.
enum ErrorNumber : std::int32_t {
  kErrInvalidCall = 5,
  kErrOverflow = 6,
  kErrOutOfMemory = 7,
  kErrSubscript = 9,
  // A long operation the user stopped, such as a picture import.
  kErrCancelled = 18,
  kErrFileNotFound = 53,
  kErrDeviceIo = 57,
  kErrDiskFull = 61,
  kErrPastEnd = 62,
  kErrPermission = 70,
  kErrPathAccess = 75,
  kErrPathNotFound = 76,
  kErrInvalidPicture = 481,
};

class QorError : public std::exception {
 public:
  QorError(std::int32_t number, QString description,
           QString source = QStringLiteral("QorStyleEditor"));

  std::int32_t Number() const { return m_number; }
  const QString& Description() const { return m_description; }
  const QString& Source() const { return m_source; }
  const char* what() const noexcept override { return m_what.constData(); }

  // The record of any other exception that reaches an error trap.
  static QorError From(const std::exception& error);

 private:
  std::int32_t m_number;
  QString m_description;
  QString m_source;
  QByteArray m_what;
};

}  // namespace qor
