// What the footprint probes share: a call once a window has first been
// painted, and a line on standard output for the driving script.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

namespace footprint {

inline void say(const std::string& line) {
    std::cout << line << std::endl;
}

// "NAME <ns>": the wall clock in nanoseconds since the epoch, which the
// script compares with the moment it started the process.
inline void sayTime(const std::string& name) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    say(name + " " +
        std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

// Calls `command` on the window's thread with each line of standard input,
// then with "quit" at its end. A thread reads it: on Windows a socket notifier
// cannot watch standard input. The thread stays blocked in its read when the
// program ends by "quit" and dies with the process.
inline void onEachInputLine(std::function<void(const std::string&)> command) {
    std::thread([command = std::move(command)] {
        auto post = [&command](std::string line) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [command, line] { command(line); },
                Qt::QueuedConnection);
        };
        std::string line;
        while (std::getline(std::cin, line) && line != "quit")
            post(line);
        post("quit");
    }).detach();
}

// Calls back once, after the first paint of a window has been handled.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> then)
        : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_) {
            auto then = std::move(then_);
            then_ = nullptr;
            QTimer::singleShot(0, this, then); // after the paint is done
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace footprint
