#pragma once

// What a microphone system refused on its last attempt: the account, or
// (trust on first use) a TLS certificate or an SSH host key other than the
// one remembered for its address.
//
// While a refusal holds, the group's engine retries at the slow cadence
// (MicConnectionSeam::refusedRetryIntervalMs) and the refusal, not
// "offline", is what the device list shows. It ends when the device answers
// as its brand, when the account is changed, or when the group is unlinked
// or edited (an edit also forgets the refused certificate or host key, so
// the next attempt trusts the new one).
enum class MicRefusal {
    None = 0,
    Account = 1,
    Certificate = 2,
    HostKey = 3,
};
