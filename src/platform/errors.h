#pragma once

#include <stdexcept>
#include <string>

namespace zk {

// Thrown when a component uses a scene-bound field that the scene left unbound, or an
// object that a Find did not find. The engine catches it at the boundary of the call it
// made, logs one line and goes on with the next call.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scene file that cannot be loaded: the message names the file, the line and the culprit.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A level table or other resource that cannot be read.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zk
