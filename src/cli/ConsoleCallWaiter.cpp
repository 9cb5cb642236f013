/*
 * Runs the call on a worker thread and checks its future once a second, passing the Ui 1, 2, 3…
 * seconds until the answer is ready, then joins the thread and returns the answer.
 */
#include "cli/ConsoleCallWaiter.h"

#include "common/Ui.h"

#include <chrono>
#include <future>
#include <thread>

int32_t ConsoleCallWaiter::await(const std::function<int32_t()>& call) {
    std::packaged_task<int32_t()> task(call);
    std::future<int32_t> answer = task.get_future();
    std::thread worker(std::move(task));
    int seconds = 0;
    while (answer.wait_for(std::chrono::seconds(1)) != std::future_status::ready)
        ui_.showWaiting(++seconds);
    worker.join();
    return answer.get();
}
