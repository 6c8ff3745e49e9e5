/*
 * Forwards each call to the notification service of the running engine, filling in the fixed
 * channel and icons. Without an engine, Service() returns null and the calls do nothing.
 */
#include "src/tern_library/services/MyNotification.h"

#include "engine/app/Engine.h"
#include "sdk/notifications/NotificationService.h"

namespace Tern_Library::NET::Noti {

namespace {

sdk::NotificationService* Service() {
  // Looked up on each call, so no pointer to an ended engine is kept.
  engine::Engine* e = engine::Engine::Current();
  return e ? &sdk::NotificationService::Of(*e) : nullptr;
}

}  // namespace

void MyNotification::CreateChannel() {
  if (auto* s = Service()) s->RegisterChannel({channelId, channelName, channelDes, 3});
}

void MyNotification::SendPush(const std::string& title, const std::string& des, int64_t dateMs,
                              const std::string& callBack) {
  if (auto* s = Service()) s->Schedule({channelId, title, des, smallIcon, largeIcon, dateMs, callBack});
}

void MyNotification::CancelAll() {
  if (auto* s = Service()) s->CancelAll();
}

}  // namespace Tern_Library::NET::Noti
