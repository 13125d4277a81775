// The macOS helpers: bundle, AppleScript with administrator privileges,
// CoreServices identities, TransformProcessType and the native window.
// Built only on macOS, in place of MacHelpers.cpp. Texts are composed by
// MacScripts (quoted for the shell and for the AppleScript string).
#include "platform/MacHelpers.h"

#include "platform/MacScripts.h"

#import <AppKit/AppKit.h>
#import <Foundation/Foundation.h>
#include <ApplicationServices/ApplicationServices.h>
#include <CoreServices/CoreServices.h>

namespace {

NSString *toNs(const QString &text)
{
    return text.toNSString();
}

bool runAppleScript(NSString *function, NSString *what, const QString &shellCommand)
{
    NSString *source = toNs(MacScripts::administratorScript(shellCommand));
    NSAppleScript *script = [[NSAppleScript alloc] initWithSource:source];
    NSDictionary *error = nil;
    NSAppleEventDescriptor *result = [script executeAndReturnError:&error];
    if (result) {
        NSLog(@"%@ .. %@ Success!", function, what);
        return true;
    }
    NSLog(@"%@ .. %@ Failed!%@", function, what, error);
    return false;
}

CSIdentityRef copySingleIdentity(CSIdentityQueryRef query, CFErrorRef *error)
{
    CSIdentityRef identity = nullptr;
    if (CSIdentityQueryExecute(query, 0, error)) {
        CFArrayRef results = CSIdentityQueryCopyResults(query);
        if (results && CFArrayGetCount(results) == 1) {
            identity = (CSIdentityRef)CFArrayGetValueAtIndex(results, 0);
            if (identity)
                CFRetain(identity);
        }
        if (results)
            CFRelease(results);
    }
    return identity;
}

CSIdentityRef copyAdminGroup(CFErrorRef *error)
{
    CSIdentityQueryRef query = CSIdentityQueryCreateForName(kCFAllocatorDefault, CFSTR("admin"),
                                                            kCSIdentityQueryStringEquals, kCSIdentityClassGroup,
                                                            CSGetDefaultIdentityAuthority());
    CSIdentityRef group = copySingleIdentity(query, error);
    CFRelease(query);
    return group;
}

} // namespace

void MacHelpersSeam::setScriptRunner(ScriptRunner)
{
}

QString getBundleIdentifier()
{
    id value = [[NSBundle mainBundle] objectForInfoDictionaryKey:(NSString *)kCFBundleIdentifierKey];
    return [value isKindOfClass:[NSString class]] ? QString::fromNSString((NSString *)value) : QString();
}

bool installDaemon()
{
    NSString *staging = [NSString stringWithFormat:@"%@/Library/LaunchAgents", NSHomeDirectory()];
    if (![[NSFileManager defaultManager] fileExistsAtPath:staging]) {
        [[NSFileManager defaultManager] createDirectoryAtPath:staging withIntermediateDirectories:NO
                                                   attributes:nil error:nil];
        NSLog(@"installDaemon .. create folder LaunchAgents");
    } else {
        NSLog(@"installDaemon .. folder LaunchAgents has exists");
    }
    const QString identifier = MacScripts::effectiveIdentifier(getBundleIdentifier());
    const QString staged = QString::fromNSString(staging) + QLatin1Char('/') + MacScripts::loginItemFileName(identifier);
    const QByteArray plist = MacScripts::loginItemPropertyList(
        identifier, QString::fromNSString([[NSBundle mainBundle] executablePath]));
    [[NSData dataWithBytes:plist.constData() length:NSUInteger(plist.size())] writeToFile:toNs(staged) atomically:NO];
    const QString command = MacScripts::installCommand(staged, QString::fromLatin1(MacScripts::kLaunchAgentsFolder));
    NSLog(@"installDaemon .. fullScript: %@", toNs(MacScripts::administratorScript(command)));
    return runAppleScript(@"installDaemon", @"fullAppleScript", command);
}

bool uninstallDaemon()
{
    const QString installed = QString::fromLatin1(MacScripts::kLaunchAgentsFolder) + QLatin1Char('/')
                              + MacScripts::loginItemFileName(getBundleIdentifier());
    const QString command = MacScripts::uninstallCommand(installed);
    NSLog(@"uninstallDaemon .. removeScript: %@", toNs(MacScripts::administratorScript(command)));
    return runAppleScript(@"uninstallDaemon", @"removeAppleScript", command);
}

bool grantAdminPermissionMac()
{
    return runAppleScript(@"grantAdminPermissionMac", @"fullAppleScript",
                          MacScripts::grantCommand(QString::fromLatin1(MacScripts::kLaunchAgentsFolder)));
}

QString checkPermissionMac()
{
    CFErrorRef error = nullptr;
    CSIdentityQueryRef query = CSIdentityQueryCreateForCurrentUser(kCFAllocatorDefault);
    CSIdentityRef user = copySingleIdentity(query, &error);
    CFRelease(query);
    if (!user) {
        NSLog(@"Failed to get current user: %@", error);
        return QStringLiteral("Failed to get current user");
    }
    CSIdentityRef group = copyAdminGroup(&error);
    if (!group) {
        NSLog(@"Failed to get admin group: %@", error);
        CFRelease(user);
        return QStringLiteral("Failed to get admin group");
    }
    const bool member = CSIdentityIsMemberOfGroup(user, group);
    const QString userName = QString::fromCFString(CSIdentityGetPosixName(user));
    const QString groupName = QString::fromCFString(CSIdentityGetPosixName(group));
    NSLog(@"checkPermissionMac .. %@ is %@: %hhu", toNs(userName), toNs(groupName), (unsigned char)member);
    CFRelease(group);
    CFRelease(user);
    return MacScripts::administratorCheckText(userName, groupName, member);
}

void handleDockNumber()
{
    ProcessSerialNumber psn = {0, kCurrentProcess};
    TransformProcessType(&psn, kProcessTransformToUIElementApplication);
}

bool macNativeWindowVisible(WId view)
{
    NSView *nativeView = reinterpret_cast<NSView *>(view);
    return nativeView && [[nativeView window] isVisible];
}
