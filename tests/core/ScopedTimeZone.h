#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

// Sets TZ for a test, or changes it as a user changes the system's zone, and puts the old
// value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
            m_hadOld = true;
        }
        Change(zone);
    }
    ~ScopedTimeZone() {
        m_hadOld ? ::setenv("TZ", m_old.c_str(), 1) : ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    static void Change(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

private:
    std::string m_old;
    bool m_hadOld = false;
};
