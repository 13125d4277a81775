/*
 * Answers a request with a complete 501 reply and asks for no wait, so a derived handler that
 * overrides neither method still gives the peer an answer.
 */
#include "remote/HttpRequestHandler.h"

#include "remote/HttpResponse.h"

namespace tideweb {

HttpRequestHandler::HttpRequestHandler(QObject *parent) : QObject(parent) {}

HttpRequestHandler::~HttpRequestHandler() = default;

void HttpRequestHandler::service(HttpRequest &, HttpResponse &response)
{
    qCritical("HttpRequestHandler: you need to override the service() function");
    response.setStatus(501, "not implemented");
    response.write("501 not implemented", true);
}

qint64 HttpRequestHandler::holdTime(HttpRequest &)
{
    return 0;
}

} // namespace tideweb
