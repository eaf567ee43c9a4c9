#pragma once
// Managed state: one shared object per type, registered once and looked up by type.

#include <any>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace platform {

class StateRegistry {
  public:
    // Any thread. False (and nothing changes) when a state of type T is already registered.
    template <class T>
    bool manage(std::shared_ptr<T> value) {
        std::lock_guard lock(mutex_);
        return states_.try_emplace(std::type_index(typeid(T)), std::move(value)).second;
    }

    // Any thread. The registered state of type T, or null when none is registered.
    template <class T>
    std::shared_ptr<T> get() const {
        std::lock_guard lock(mutex_);
        auto found = states_.find(std::type_index(typeid(T)));
        if (found == states_.end()) return nullptr;
        return std::any_cast<std::shared_ptr<T>>(found->second);
    }

  private:
    mutable std::mutex mutex_;
    std::unordered_map<std::type_index, std::any> states_;
};

}  // namespace platform
