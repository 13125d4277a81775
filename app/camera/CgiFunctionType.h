#pragma once

// Command kinds of a camera link. The kind of a request is stored on its
// reply as the property "cmd" and selects the reply handler.
//
// Only the kinds 0, 4, 7, 8, 9, 11, 16 and 35 to 40 are ever built;
// 12 to 15 and 17 to 34 (flip and mirror, absolute pan, tilt and zoom, moves,
// focus, preset storage) are kept so that the numbering stays that of the
// cameras' command set, and a reply carrying one of them is dropped.
enum CGI_FUNCTION_TYPE : int {
    CGI_GET_DEVICE_INFO = 0,
    CGI_AUTHENTICATION_QUERY = 4,
    CGI_SET_PRESET = 7,
    CGI_SET_HUMAN_TRACKING = 8,
    CGI_SET_HUMAN_TRACKING_MODE = 9,
    CGI_GET_HUMAN_TRACKING_MAX_MODE = 11,
    CGI_GET_FLIP = 12,
    CGI_SET_FLIP = 13,
    CGI_GET_MIRROR = 14,
    CGI_SET_MIRROR = 15,
    CGI_GET_PTZ = 16,
    CGI_SET_PAN = 17,
    CGI_SET_TILT = 18,
    CGI_SET_ZOOM = 19,
    CGI_MOVE_UP = 20,
    CGI_MOVE_DOWN = 21,
    CGI_MOVE_LEFT = 22,
    CGI_MOVE_RIGHT = 23,
    CGI_MOVE_STOP = 24,
    CGI_ZOOM_IN = 25,
    CGI_ZOOM_OUT = 26,
    CGI_ZOOM_STOP = 27,
    CGI_SET_FOCUS_MODE = 28,
    CGI_GET_FOCUS_MODE = 29,
    CGI_FOCUS_NEAR = 30,
    CGI_FOCUS_FAR = 31,
    CGI_FOCUS_STOP = 32,
    CGI_SAVE_PRESET = 33,
    CGI_DELETE_PRESET = 34,
    CGI_GET_SMART_SHOT = 35,
    CGI_SET_UPDATE_DETECT = 36,
    CGI_GET_DETECT_NUM = 37,
    CGI_GET_TKD_ZONE = 38,
    CGI_SET_MOVE_TO_POSITION = 39,
    CGI_GET_PTZ_MOVING = 40
};

// Camera model types, one per URL dialect.
enum CAMERA_MODEL_TYPE {
    UNKNOWN_MODEL = 0,
    HX_MODEL = 1, // storks: "/storks/?cmd="
    QV_MODEL = 2, // webui: "/webui?"
    JN_MODEL = 3  // cgi-bin: "/cgi-bin?"
};
