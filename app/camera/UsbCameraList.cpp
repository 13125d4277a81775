/*
 * Reads a camera list text in one pass into selector rows and camera items, marking an item as new
 * when its unique id is missing from the previous list.
 */
#include "camera/UsbCameraList.h"

#include "foundation/Util.h"

UsbCameraListReply UsbCameraListReply::parse(const QString &text, const QList<UsbCameraItem> &previous)
{
    UsbCameraListReply reply;
    const QStringList fields = text.split(QStringLiteral("/p"), Qt::KeepEmptyParts);
    reply.count = fields.value(0).toInt();
    // With 7 fields, k = 0 and k = 1 read indexes 1 to 6; k = 2 would need index 9 and ends the
    // loop.
    for (int k = 0; k < reply.count; ++k) {
        // The triple must be present: fields 3k+1 .. 3k+3 (bounded by the
        // fields received, so a huge count costs nothing).
        if (3 * qint64(k) + 3 >= qint64(fields.size()))
            break;
        const QString model = fields.at(3 * k + 1);
        if (Util::getCameraModelSupportedValue(model) == 0)
            continue;
        reply.selectorModels.append(model);
        const QString cameraId = fields.at(3 * k + 2);
        const QString uniqueId = fields.at(3 * k + 3);
        // The selector row is already added at this point, so the two lists can differ in length
        // and must not be indexed in parallel.
        if (model.isEmpty() || cameraId.isEmpty() || uniqueId.isEmpty())
            continue;
        UsbCameraItem item{model, cameraId, uniqueId, true};
        for (const UsbCameraItem &old : previous) {
            if (old.uniqueId == uniqueId) {
                item.isNew = false;
                break;
            }
        }
        reply.cameras.append(item);
    }
    return reply;
}
