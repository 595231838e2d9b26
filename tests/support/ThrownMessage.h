#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/base/Error.h"

namespace Testing {

// Runs the action and returns the message of the Platform::Error it must throw; a test failure when it
// throws nothing.
template <typename Action> std::string ThrownMessage(Action&& action) {
    try {
        action();
    } catch (const Platform::Error& error) {
        return error.what();
    }
    ADD_FAILURE() << "expected a Platform::Error";
    return {};
}

} // namespace Testing
