// Bounded waits for tests without an event loop (sound devices, threads of our own).
#pragma once

#include <chrono>
#include <functional>

// Asks AKosul every 2 ms until it holds or ASure passes; returns its last answer.
bool BekleKadar(const std::function<bool()>& AKosul, std::chrono::milliseconds ASure);
