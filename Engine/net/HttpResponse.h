#pragma once

#include <string>

namespace engine {

class HttpRequest;

// The answer to one request, handed to its callback on the game thread.
//
// `succeeded` is true only when the transfer completed and the server
// answered with a status from 200 to 299; a refused connection, a time-out,
// an aborted transfer or any other status is a failure.
struct HttpResponse
{
    bool succeeded = false;
    // The HTTP status, or 0 when no HTTP answer arrived.
    int statusCode = 0;
    // The reply body, byte for byte (it may hold any byte, zeros included).
    std::string body;
    // Why the request failed; empty on success.
    std::string errorText;
    // Borrowed: the request this answers, alive while its callback runs.
    HttpRequest* request = nullptr;
};

}  // namespace engine
