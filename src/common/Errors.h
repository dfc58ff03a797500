#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace heronfarm {

// An error that ends the command it happens in and is shown by the general error display
// with its own text; the program goes on running.
class AppError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A text that should be a number or a time but is not.
class ConversionError : public AppError {
  public:
    using AppError::AppError;
};

// A file that cannot be read, created or written.
class FileError : public AppError {
  public:
    // `reason`: the system's own words for the cause, when a system call failed.
    explicit FileError(const std::string& message, std::string reason = {})
        : AppError(message), reason_(std::move(reason)) {}
    const std::string& Reason() const { return reason_; }

  private:
    std::string reason_;
};

// Text that the GBK code page cannot hold.
class EncodingError : public AppError {
  public:
    using AppError::AppError;
};

}  // namespace heronfarm
