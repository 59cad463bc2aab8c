#pragma once

// Runs the controller and its window; the program ends when the controller ends the run.
class CVelkorApp {
public:
    // The whole run: returns once it is over, or at once when another copy runs.
    void InitInstance();

    // The process's exit status once InitInstance has returned.
    int ExitCode() const { return m_nExitCode; }

private:
    int m_nExitCode = 0;
};
