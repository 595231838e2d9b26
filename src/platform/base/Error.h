#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// Raised for a broken precondition or for bad input the game cannot go on with (an unreadable save,
// a broken table). The message names the file or value and the problem.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Platform
