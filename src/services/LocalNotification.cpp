/*
 * Static front to whichever NotificationService is set, doing nothing to it when there is none.
 * Init stores the channel and registers it, and OnApplicationEnter registers it again and picks up
 * a notification opened meanwhile. OnNotificationOpened should be set before Init, since Init may
 * already call it.
 */
#include "services/LocalNotification.h"

#include <fmt/format.h>

#include "base/Log.h"
#include "services/FileNotificationService.h"
#include "services/LocalPushManager.h"

namespace Mahjong {

namespace {
NotificationService*& Current() {
  static NotificationService* service = nullptr;
  return service;
}
}  // namespace

void LocalNotification::SetService(NotificationService* service) { Current() = service; }
NotificationService* LocalNotification::Service() { return Current(); }

void LocalNotification::Init(const std::string& id, const std::string& name, const std::string& description) {
  channelId = id;
  channelName = name;
  channelDescription = description;
  // CreateNotification uses this public copy, while OnApplicationEnter registers channelId, so
  // changing currentChannel affects only what is scheduled afterwards.
  currentChannel = id;
  NotifyLastNotification(id, name, description);
}

void LocalNotification::NotifyLastNotification(const std::string& id, const std::string& name,
                                               const std::string& description) {
  auto* service = Service();
  if (!service) return;
  service->RegisterChannel(id, name, description);
  // The opened notification is taken from the service even when no handler is set, and is then
  // dropped.
  if (auto opened = service->TakeOpenedBy(); opened && OnNotificationOpened) OnNotificationOpened(*opened);
}

void LocalNotification::OnApplicationEnter() {
  // Until the manager's Init has run, the remembered channel may still be empty and must not be
  // registered.
  if (LocalPushManager::Instance() && LocalPushManager::Instance()->Inited())
    NotifyLastNotification(channelId, channelName, channelDescription);
}

void LocalNotification::CreateNotification(int id, const std::string& title, const std::string& content,
                                           General::LocalTime pushTime, const std::string& data, bool isLoop) {
  DebugLog(fmt::format("Create notification: {} message: {} pushTime: {}", title, content,
                       FileNotificationService::FormatTime(pushTime)));
  auto* service = Service();
  if (!service) return;
  ScheduledNotification n;
  n.id = id;
  n.channel = currentChannel;
  n.title = title;
  n.text = content;
  n.fireTime = pushTime;
  // A loop repeats every 86400 seconds, one day; 0 means a single notification.
  n.repeatSeconds = isLoop ? 24 * 3600 : 0;
  n.data = data;
  service->Schedule(n);
}

void LocalNotification::CancelDisplayedNotification(int id) {
  if (auto* service = Service()) service->CancelDisplayed(id);
}

void LocalNotification::CancelNotification(int id) {
  if (auto* service = Service()) service->Cancel(id);
}

}  // namespace Mahjong
