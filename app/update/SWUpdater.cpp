#include "update/SWUpdater.h"

SWUpdater::SWUpdater(QObject *parent)
    : QObject(parent)
{
}
