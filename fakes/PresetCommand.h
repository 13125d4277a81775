#pragma once

struct FakeCameraRequest;

// What a request at the fake camera says to the road and soak rigs: which
// group sent it and which preset it loads.
//
// Every rig group logs in to the camera with its own account, "group" and
// the group's id, so the group is read from the "Authorization" header (the
// fake does not check accounts).
class PresetCommand
{
public:
    // The group id of a camera request (from its account), -1 when unknown.
    static int groupOf(const FakeCameraRequest &request);
    // The preset of a preset command in any dialect, -1 for other requests.
    static int presetOf(const FakeCameraRequest &request);
};
