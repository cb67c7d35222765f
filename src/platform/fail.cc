/*
 * Stores a failure's reason if the caller wants it and returns false, so that a failing operation
 * can end with `return fail(...)`.
 */
#include "platform/fail.h"

#include <cstring>
#include <utility>

bool fail(std::string* err, std::string reason) {
  if (err != nullptr) *err = std::move(reason);
  return false;
}

bool failErrno(std::string* err, const std::string& what, int errnum) {
  return fail(err, what + ": " + std::strerror(errnum));
}
