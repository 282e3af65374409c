#pragma once
// The failure that ends the handler it happens in; the handler's caller shows its message to the user.

#include <stdexcept>
#include <string>

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
