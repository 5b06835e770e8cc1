#pragma once
// Small HTTPS downloads (the update check's version file) over libcurl: the
// server's certificate and host name are verified, only https: is spoken, the
// size is capped, and the caller never waits past its limit.

#include <cstddef>
#include <future>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tvm {

class EDownloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether some network interface other than the loopback is up and running
// with an address.
bool IsInternetConnected();

// The user's proxy from a proxy setting text such as "http://proxy:8080",
// "proxy:8080" or "proxy": host is the text before the port's ':' (scheme and
// any user part dropped), port the number after it (0 when missing or not a
// number). False, with an empty host and port 0, for an empty text.
bool ParseProxySetting(std::string_view text, std::string& host, int& port);

// The proxy from the environment (https_proxy, HTTPS_PROXY, all_proxy,
// ALL_PROXY, the first one set), parsed by ParseProxySetting.
bool GetSystemProxy(std::string& host, int& port);

struct TDownloadSettings {
    // A file of certificates to trust instead of the system's; empty: the system's.
    std::string CaFile;
    long ConnectTimeoutMs = 2000;
    // Larger answers fail.
    std::size_t MaxBytes = 64 * 1024;
    // The longest a transfer may run at all, so a transfer that was given up
    // on still ends by itself.
    long TransferLimitMs = 30000;
    // Use the proxy of the environment (GetSystemProxy, honouring no_proxy).
    bool UseSystemProxy = true;
};

// One GET of an https: address. Throws EDownloadError on any failure: another
// scheme, no connection within the connect limit, a certificate or host name
// that fails verification, an HTTP error status, an answer above MaxBytes.
std::string DownloadFile(const std::string& url, const TDownloadSettings& settings = {});

// Runs DownloadFile on a thread of its own. The result is the answer, or
// empty after any failure; it never holds an exception. A transfer nobody
// waits for any more runs to its end (at most TransferLimitMs) and its bytes
// are dropped, unless CancelDownloads stops it first.
std::shared_future<std::string> StartDownload(const std::string& url, const TDownloadSettings& settings = {});

// Stops every transfer StartDownload started (their results are empty) and
// waits for their threads to end, so that none is still inside the TLS
// library when the program's libraries are torn down.
void CancelDownloads();

// StartDownload, waiting at most timeOutMs. True when the transfer finished
// in time (bytes then holds its answer, empty after a failure); false when
// it did not (bytes empty).
bool DownloadBytes(const std::string& url, int timeOutMs, std::string& bytes,
                   const TDownloadSettings& settings = {});

} // namespace tvm
