// SPDX-License-Identifier: MIT
#ifndef TEXCEPTIONS_H
#define TEXCEPTIONS_H

#include <stdexcept>

// A form definition names a handler or a control that does not exist.
class EComponentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The system could not give a resource, such as a timer.
class EOutOfResources : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

#endif // TEXCEPTIONS_H
