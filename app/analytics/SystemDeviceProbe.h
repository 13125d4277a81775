#pragma once

#include "analytics/DeviceProbe.h"

// The probe of this computer. On macOS: the "sw_vers" commands, uname and
// sysctl as the product documents them. On Linux: the kernel release of
// uname for the version parts, /proc/cpuinfo for the processor name,
// sysconf for processors and memory. The screen comes from QtGui when the
// program has a QGuiApplication with a screen, else 0x0.
// GUI thread only; every call asks the system anew.
class SystemDeviceProbe : public DeviceProbe
{
public:
    QString osWord() const override;
    QString userAgentPrefix() const override;
    int productVersionPart(int part) const override;
    QString kernelVersion() const override;
    QString cpuBrand() const override;
    long availableProcessors() const override;
    long allProcessors() const override;
    quint64 memoryBytes() const override;
    QSize primaryScreenSize() const override;
};
