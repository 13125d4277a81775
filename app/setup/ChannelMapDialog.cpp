#include "setup/ChannelMapDialog.h"

ChannelMapDialog::ChannelMapDialog(QWidget *parent)
    : QDialog(parent)
{
}
