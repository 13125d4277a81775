#pragma once

// Implemented by a handler that logs in over the engine's SSH link (Biamp).
// The engine finds it with dynamic_cast on its current handler. GUI thread.
class MicSshLogin
{
public:
    // Logs in again with the account the engine set (account change).
    virtual void doAuth() = 0;
    // The SSH link refused the log-in: reports the refused account.
    virtual void onAuthenticationFailed() = 0;

protected:
    ~MicSshLogin() = default;
};
