#include "FakeBoschRest.h"

FakeBoschRest::FakeBoschRest(QObject *parent)
    : FakeHttpServer(parent)
{
}

FakeBoschRest::~FakeBoschRest() = default;
