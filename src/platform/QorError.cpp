/*
 * Turns failures into one record for the error box, translating foreign exceptions to numbers.
 */
#include "platform/QorError.h"

#include <new>
#include <stdexcept>

namespace qor {

// m_what is encoded from the already moved-into m_description, so the members must stay declared
// in that order.
QorError::QorError(std::int32_t number, QString description, QString source)
    : m_number(number),
      m_description(std::move(description)),
      m_source(std::move(source)),
      m_what(m_description.toUtf8()) {}

QorError QorError::From(const std::exception& error) {
  // An own error keeps its number and source.
  if (const auto* own = dynamic_cast<const QorError*>(&error)) return *own;
  if (dynamic_cast<const std::bad_alloc*>(&error)) {
    return QorError(kErrOutOfMemory, QStringLiteral("Out of memory"));
  }
  if (dynamic_cast<const std::out_of_range*>(&error)) {
    return QorError(kErrSubscript, QStringLiteral("Subscript out of range"));
  }
  return QorError(kErrInvalidCall, QString::fromLocal8Bit(error.what()));
}

}  // namespace qor
