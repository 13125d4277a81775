#pragma once

#include "FakeHttpServer.h"

// The REST API of a Bosch conference system on 127.0.0.1: the shared HTTP
// fixture under the device's name (plain HTTP; replies per path, hung
// paths, every request recorded).
class FakeBoschRest : public FakeHttpServer
{
    Q_OBJECT

public:
    explicit FakeBoschRest(QObject *parent = nullptr);
    ~FakeBoschRest() override;
};
