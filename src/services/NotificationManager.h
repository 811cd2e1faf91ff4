#pragma once
// Asks once per installation for the permission to post notifications ("PlayerRef" in the
// key-value store) and at every start schedules two reminders on the channel
// "Corvane Tessaly Channel": one a day later and one two days later that repeats every week.
// It uses the ids 0 and 1 and cancels only those (LocalPushManager's ids start at 100).

#include "services/NotificationService.h"

namespace Mahjong {

class KeyValueStore;

class NotificationManager {
 public:
  static constexpr const char* Channel = "Corvane Tessaly Channel";
  static constexpr const char* Title = "Lumora";
  static constexpr const char* PlayerRefKey = "PlayerRef";
  static constexpr int FirstId = 0;  // and FirstId + 1

  NotificationManager(NotificationService& service, KeyValueStore& store);

  // The first frame's work: the permission, then the two reminders from now (TimeManager).
  void Start();
  void RequestPermission();

 private:
  void SendNotification(int id, const char* textKey, int days, int repeatDays);

  NotificationService& service;
  KeyValueStore& store;
  int playerRefValue = 0;
};

}  // namespace Mahjong
