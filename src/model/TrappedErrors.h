#pragma once
// Failures the file and picture operations trap and go on past. They are not shown here: each
// is kept, in order, for the command that ran the operation to show.

#include <QString>
#include <exception>
#include <utility>

#include "model/Model.h"
#include "platform/QorError.h"

namespace qor {

// Runs body as an error-trapped procedure: a failure is kept in the model's errors with the
// code source naming the procedure, and false returned, so the caller goes on.
template <typename Body>
bool TrapError(Model& model, const QString& codeSource, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const std::exception& error) {
    model.Errors.push_back({QorError::From(error), codeSource});
    return false;
  }
}

}  // namespace qor
