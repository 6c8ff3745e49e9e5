/*
 * Ties each object's shared lifetime token to its construction and destruction, and numbers
 * objects from 1.
 */
#include "engine/scene/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : life_(std::make_shared<ObjectLife>()), instanceId_(nextInstanceId++) {
  life_->object = this;
}

Object::~Object() {
  life_->object = nullptr;
}

}  // namespace engine
