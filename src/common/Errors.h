#pragma once

#include <stdexcept>
#include <string>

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
    using AppError::AppError;
};

// Text that the GBK code page cannot hold.
class EncodingError : public AppError {
  public:
    using AppError::AppError;
};

}  // namespace heronfarm
