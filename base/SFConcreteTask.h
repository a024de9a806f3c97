// A task holding one bound member call, and the CreateTask helpers that make it.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "SFTask.h"

namespace QuivraBase {

// The call holds a plain pointer to its target; `keepAlive` keeps that target alive for as long
// as the task exists. CSFConcreteTask<int> is the variant whose target outlives it on its own.
template <class T>
class CSFConcreteTask : public CSFTask {
public:
    CSFConcreteTask(std::function<void()> call, std::shared_ptr<T> keepAlive)
        : m_call(std::move(call)), m_keepAlive(std::move(keepAlive)) {}

    ~CSFConcreteTask() override {
        // The target goes before the call that points to it.
        m_keepAlive.reset();
        m_call = nullptr;
    }

    int32_t Execute() override {
        const int64_t start = TaskClockNow();
        if (m_call) m_call();
        TraceExecute(start);
        return 1;
    }

private:
    std::function<void()> m_call;
    std::shared_ptr<T> m_keepAlive;
};

namespace detail {

// Binds the member call to the target's plain pointer and to copies of the arguments, which the
// member receives as lvalues, as a bound call hands them over.
template <class Method, class Target, class... Args>
std::function<void()> BindMemberCall(Method method, Target* target, Args&&... args) {
    static_assert(std::is_member_function_pointer_v<Method>, "CreateTask takes a member function");
    return [method, target, ... bound = std::decay_t<Args>(std::forward<Args>(args))]() mutable {
        std::invoke(method, target, bound...);
    };
}

}  // namespace detail

template <class Method, class T, class... Args>
std::shared_ptr<CSFTask> CreateTask(Method method, const std::shared_ptr<T>& target, Args&&... args) {
    return std::make_shared<CSFConcreteTask<T>>(
        detail::BindMemberCall(method, target.get(), std::forward<Args>(args)...), target);
}

template <class Method, class T, class... Args>
std::shared_ptr<CSFTask> CreateTask(Method method, T* target, Args&&... args) {
    return std::make_shared<CSFConcreteTask<int>>(detail::BindMemberCall(method, target, std::forward<Args>(args)...),
                                                  std::shared_ptr<int>());
}

}  // namespace QuivraBase
