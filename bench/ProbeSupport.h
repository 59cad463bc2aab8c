#pragma once

#include <string>
#include <vector>

// What the process probes share: a monotonic clock, medians, and one measured child run.

long long NowNs();

double Median(std::vector<double> values);

// Starts this program again with `args` and hands back what the child printed on stdout.
// False when it could not be started or printed nothing.
bool RunChildForLine(const char* self, const std::vector<std::string>& args, std::string& line);
