#pragma once
// A named call placed at a time in an animation clip, with an optional argument.
#include <string>

namespace engine {

/// One clip event: at `time` seconds into the clip, `functionName` is sent to the components of
/// the animated node (Component::OnAnimationEvent). Receivers read the argument from the sender.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0;

  template <class V>
  void VisitFields(V& v) {
    v("time", time);
    v("function", functionName);
    v("string", stringParameter);
    v("int", intParameter);
    v("float", floatParameter);
  }
};

}  // namespace engine
