// The programs' words raised and returned in Python: texts that name files are
// decoded as the file system's names are (os.fsdecode), so that a name that is not
// UTF-8, legal on Linux, comes back as the str os.fsdecode gives it.
#pragma once

#include <string>
#include <vector>

#include <pybind11/pybind11.h>

namespace psdbands::python {

// bytes as a str, decoded as os.fsdecode decodes a name.
pybind11::str system_text(const std::string& bytes);

// Each text as system_text makes it.
pybind11::list system_texts(const std::vector<std::string>& texts);

// Raises the OSError subclass Python gives error_number (FileNotFoundError,
// IsADirectoryError, ...) whose text is exactly words, with errno set to
// error_number. Never returns.
[[noreturn]] void raise_os_error(int error_number, const std::string& words);

// Raises ValueError with words, which may name files. Never returns.
[[noreturn]] void raise_value_error(const std::string& words);

}  // namespace psdbands::python
