#include "setup/ChannelPickupDialog.h"

ChannelPickupDialog::ChannelPickupDialog(QWidget *parent)
    : QDialog(parent)
{
}
