#pragma once

#include <QPointer>

#include <concepts>
#include <functional>
#include <utility>

// A window of the manager that is either given ready or created on its first
// use, so that a dialog nobody opens costs neither start-up time nor memory.
// A window that has been destroyed reads as nullptr.
template <typename T> class WindowOnDemand {
  public:
    WindowOnDemand() = default;
    // A window that exists already.
    WindowOnDemand(T* ready) : window_(ready) {}
    // `create` runs once, at the first get(); the window it returns is owned
    // by its Qt parent or by whoever `create` hands it to.
    template <std::invocable F> WindowOnDemand(F create) : create_(std::move(create)) {}

    T* get() {
        if (create_)
            window_ = std::exchange(create_, nullptr)();
        return window_;
    }
    // The window if it exists, else nullptr; never creates it.
    T* created() const { return window_; }

  private:
    QPointer<T> window_;
    std::function<T*()> create_;
};
