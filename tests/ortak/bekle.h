// Bounded waits for tests without an event loop (sound devices, threads of our own), and the
// time factor every upper time bound of a test takes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// The factor of the environment variable ZELVARO_SURE_CARPANI (a number, at least 1; 1 when
// unset or not a number): how much slower than a plain build this run may be. The sanitizer
// runs set it (scripts/test.sh, .ci/run). Read once.
double SureCarpani();
// AMs times the factor: an upper time bound of a test ("within ... ms").
std::int64_t Olcekli(std::int64_t AMs);
std::chrono::milliseconds Olcekli(std::chrono::milliseconds ASure);

// Asks AKosul every 2 ms until it holds or ASure (times the factor) passes; returns its last
// answer.
bool BekleKadar(const std::function<bool()>& AKosul, std::chrono::milliseconds ASure);
