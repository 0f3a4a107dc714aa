#pragma once
// Unlocked flags that hold for good, kept in the preference store under
// "unlock_" + id as 1. Any other value, or none, counts as locked.

#include <string>
#include <string_view>

namespace game {

class IUnlockStorage {
 public:
  virtual ~IUnlockStorage() = default;
  virtual bool IsUnlocked(const std::string& id) = 0;
  virtual void SetUnlocked(const std::string& id) = 0;
};

class PrefsUnlockStorage : public IUnlockStorage {
 public:
  static constexpr std::string_view Key = "unlock_";

  bool IsUnlocked(const std::string& id) override;
  // Writes 1 and flushes the store at once.
  void SetUnlocked(const std::string& id) override;
};

}  // namespace game
