#pragma once

#include <QSize>
#include <QString>

#include <memory>

// The raw facts of the computer that DeviceInfo formats: one question per
// system query, no formatting of its own. The system's answers come from
// SystemDeviceProbe; tests hand DeviceInfo a probe with fixed answers.
// Called on the GUI thread only.
class DeviceProbe
{
public:
    virtual ~DeviceProbe();

    // The word before the system version in DeviceInfo::getOS(): "MAC" on
    // macOS, "Linux" elsewhere.
    virtual QString osWord() const = 0;
    // The text before the version in DeviceInfo::getUserAgent():
    // "Macintosh; Intel Mac OS X " on macOS, "X11; Linux " elsewhere.
    virtual QString userAgentPrefix() const = 0;
    // The first, second or third number of the system's product version (macOS product
    // version; the kernel release elsewhere); 0 when there is no such part.
    virtual int productVersionPart(int part) const = 0;
    // The kernel version as the system reports it (e.g. "23.2.0").
    virtual QString kernelVersion() const = 0;
    // The processor brand text (at most 99 characters); empty when unknown.
    virtual QString cpuBrand() const = 0;
    // Processors available now, and all processors; 0 when unknown.
    virtual long availableProcessors() const = 0;
    virtual long allProcessors() const = 0;
    // Physical memory in bytes; 0 when unknown.
    virtual quint64 memoryBytes() const = 0;
    // The primary screen's geometry size in logical pixels; empty (0x0)
    // when the program has no screen.
    virtual QSize primaryScreenSize() const = 0;

    // The probe of this computer (shared, never null).
    static std::shared_ptr<const DeviceProbe> system();
};
