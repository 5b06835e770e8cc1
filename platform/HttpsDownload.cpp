/*
 * Fetches a body over HTTPS into memory with a libcurl opened at run time, on the caller's thread
 * or on a thread of its own. The threaded path enters a transfer in a shared list, runs it and
 * hands the bytes over through a future, where an empty string also stands for failure. While
 * running, a transfer publishes its multi handle in its list entry so that CancelDownloads can
 * wake it; one mutex guards the list and the entries' flags. Started entries leave the list by
 * splicing, which keeps their addresses valid for the threads still using them.
 */
#include "platform/HttpsDownload.h"

#include <cctype>
#include <cstdlib>
#include <curl/curl.h>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <list>
#include <memory>
#include <mutex>
#include <net/if.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>

namespace tvm {
namespace {

// libcurl is opened on the first download: a run that downloads nothing loads neither it nor the
// libraries it needs.
struct TCurl {
    CURLcode (*GlobalInit)(long) = nullptr;
    CURL* (*EasyInit)() = nullptr;
    CURLcode (*EasySetopt)(CURL*, CURLoption, ...) = nullptr;
    void (*EasyCleanup)(CURL*) = nullptr;
    const char* (*EasyStrerror)(CURLcode) = nullptr;
    CURLM* (*MultiInit)() = nullptr;
    CURLMcode (*MultiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*MultiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*MultiPerform)(CURLM*, int*) = nullptr;
    CURLMcode (*MultiPoll)(CURLM*, struct curl_waitfd*, unsigned int, int, int*) = nullptr;
    CURLMcode (*MultiWakeup)(CURLM*) = nullptr;
    CURLMsg* (*MultiInfoRead)(CURLM*, int*) = nullptr;
    CURLMcode (*MultiCleanup)(CURLM*) = nullptr;
};

template <typename F> bool Bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

// The static initialiser runs once, even with several threads calling, and its outcome is kept:
// after a failed load every later call throws without trying again.
const TCurl& Curl() {
    static const TCurl curl = [] {
        TCurl c;
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) return c;
        if (!Bind(library, "curl_global_init", c.GlobalInit) ||
            !Bind(library, "curl_easy_init", c.EasyInit) ||
            !Bind(library, "curl_easy_setopt", c.EasySetopt) ||
            !Bind(library, "curl_easy_cleanup", c.EasyCleanup) ||
            !Bind(library, "curl_easy_strerror", c.EasyStrerror) ||
            !Bind(library, "curl_multi_init", c.MultiInit) ||
            !Bind(library, "curl_multi_add_handle", c.MultiAddHandle) ||
            !Bind(library, "curl_multi_remove_handle", c.MultiRemoveHandle) ||
            !Bind(library, "curl_multi_perform", c.MultiPerform) ||
            !Bind(library, "curl_multi_poll", c.MultiPoll) ||
            !Bind(library, "curl_multi_wakeup", c.MultiWakeup) ||
            !Bind(library, "curl_multi_info_read", c.MultiInfoRead) ||
            !Bind(library, "curl_multi_cleanup", c.MultiCleanup))
            return TCurl{};
        // Runs inside the static initialiser, so the global setup is over before any caller can
        // create a handle.
        c.GlobalInit(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    // One pointer is enough to test, because the table is either completely bound or completely
    // empty.
    if (!curl.EasyInit) throw EDownloadError("the download library libcurl.so.4 could not be loaded");
    return curl;
}

// The first variable with a non-empty value wins; one that is set but empty counts as unset.
std::string EnvironmentValue(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

struct TBody {
    std::string Bytes;
    std::size_t MaxBytes = 0;
    bool TooLarge = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<TBody*>(user);
    const std::size_t n = size * count;
    // Checked before appending, so Bytes never grows past MaxBytes. With a limit of 10 and 8 bytes
    // held, 4 more make 12 and stop the transfer, while 2 more are accepted.
    if (body->Bytes.size() + n > body->MaxBytes) {
        body->TooLarge = true;
        return 0; // aborts the transfer
    }
    body->Bytes.append(data, n);
    return n;
}

struct TCurlDeleter {
    void operator()(CURL* handle) const { Curl().EasyCleanup(handle); }
};

// A transfer on its own thread, which CancelDownloads stops and joins.
struct TTransfer {
    std::thread Thread;
    bool Done = false;      // under TDownloads::Mutex: the thread has nothing left to do but end
    bool Cancelled = false; // under TDownloads::Mutex
    CURLM* Multi = nullptr; // under TDownloads::Mutex: the transfer's multi handle while it runs
};

// The transfers started and not yet joined.
struct TDownloads {
    std::mutex Mutex;
    // A list, because each thread keeps a reference to its entry while others are added and
    // removed.
    std::list<TTransfer> Transfers;

    // Joins the threads of ended transfers.
    void Reap() {
        std::list<TTransfer> ended;
        {
            std::lock_guard<std::mutex> lock(Mutex);
            for (auto t = Transfers.begin(); t != Transfers.end();) {
                // Taken before the splice, after which t belongs to the other list.
                const auto next = std::next(t);
                if (t->Done) ended.splice(ended.end(), Transfers, t);
                t = next;
            }
        }
        // Joined after the mutex is released, so other transfers are not held up; Done means that
        // the wait is short.
        for (TTransfer& t : ended)
            t.Thread.join();
    }
};

TDownloads& Downloads() {
    static TDownloads* downloads = new TDownloads; // never destroyed: threads may still report to it
    return *downloads;
}

// Runs the transfer through a multi handle, so that CancelDownloads can wake it at once.
CURLcode Perform(CURL* handle, TTransfer* transfer) {
    const TCurl& api = Curl();
    CURLM* multi = api.MultiInit();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    // The result that stands when a cancellation leaves the loop.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    if (api.MultiAddHandle(multi, handle) != CURLM_OK) {
        api.MultiCleanup(multi);
        return CURLE_OUT_OF_MEMORY;
    }
    // Tests the flag and publishes the handle under one lock. A cancellation that comes earlier is
    // seen here, and one that comes later finds the handle to wake, so none falls between the two.
    auto cancelled = [&] {
        if (!transfer) return false;
        std::lock_guard<std::mutex> lock(Downloads().Mutex);
        if (transfer->Cancelled) return true;
        transfer->Multi = multi;
        return false;
    };
    for (;;) {
        if (cancelled()) break;
        int running = 0;
        if (api.MultiPerform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        // Nothing is running any more, so the outcome of the single handle waits in the message
        // queue.
        if (running == 0) {
            int left = 0;
            while (CURLMsg* m = api.MultiInfoRead(multi, &left))
                if (m->msg == CURLMSG_DONE) result = m->data.result;
            break;
        }
        // Sleeps until there is socket activity, a wakeup or one second has passed. A wakeup sent
        // just before this call still ends it at once, so the next round sees the cancellation.
        if (api.MultiPoll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    // The handle is withdrawn before it is cleaned up; otherwise CancelDownloads could wake a
    // freed one.
    if (transfer) {
        std::lock_guard<std::mutex> lock(Downloads().Mutex);
        transfer->Multi = nullptr;
    }
    api.MultiRemoveHandle(multi, handle);
    api.MultiCleanup(multi);
    return result;
}

void Check(CURLcode code, const char* what) {
    if (code != CURLE_OK) throw EDownloadError(std::string(what) + ": " + Curl().EasyStrerror(code));
}

} // namespace

// True when some interface other than loopback is up, running and has an IPv4 or IPv6 address. It
// sends nothing, so it does not tell whether a server can be reached.
bool IsInternetConnected() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool connected = false;
    for (const ifaddrs* a = list; a && !connected; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        const int family = a->ifa_addr->sa_family;
        connected = family == AF_INET || family == AF_INET6;
    }
    ::freeifaddrs(list);
    return connected;
}

bool ParseProxySetting(std::string_view text, std::string& host, int& port) {
    host.clear();
    port = 0;
    auto trim = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
            s.remove_suffix(1);
        return s;
    };
    std::string_view s = trim(text);
    if (s.empty()) return false;
    if (const auto scheme = s.find("://"); scheme != std::string_view::npos) s.remove_prefix(scheme + 3);
    // The path goes before the search for '@', so an '@' in the path is not taken for the end of
    // the user part.
    if (const auto slash = s.find('/'); slash != std::string_view::npos) s = s.substr(0, slash);
    if (const auto at = s.rfind('@'); at != std::string_view::npos) s.remove_prefix(at + 1);
    std::string_view portText;
    if (!s.empty() && s.front() == '[') { // [IPv6]:port
        const auto close = s.find(']');
        if (close != std::string_view::npos) {
            // The brackets stay with the host, so that a port can be appended after a colon
            // without ambiguity.
            host = std::string(s.substr(0, close + 1));
            const std::string_view rest = s.substr(close + 1);
            if (!rest.empty() && rest.front() == ':') portText = rest.substr(1);
        } else {
            host = std::string(s);
        }
    } else if (const auto colon = s.find(':'); colon != std::string_view::npos) {
        host = std::string(trim(s.substr(0, colon)));
        portText = s.substr(colon + 1);
    } else {
        host = std::string(s);
    }
    portText = trim(portText);
    long number = 0;
    // Five digits at most keep the number within a long. "70000" passes here but exceeds 65535 and
    // becomes 0, as does "80a".
    bool digits = !portText.empty() && portText.size() <= 5;
    for (char c : portText) {
        if (!std::isdigit(static_cast<unsigned char>(c))) digits = false;
    }
    if (digits) number = std::strtol(std::string(portText).c_str(), nullptr, 10);
    port = digits && number <= 65535 ? static_cast<int>(number) : 0;
    return true;
}

// The variables for https take precedence over the general ones, and lower case over upper case.
bool GetSystemProxy(std::string& host, int& port) {
    return ParseProxySetting(EnvironmentValue({"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}), host,
                             port);
}

namespace {

// Throws EDownloadError on failure. A null transfer means that the download cannot be cancelled
// and runs until it ends or reaches its time limit.
std::string Download(const std::string& url, const TDownloadSettings& settings, TTransfer* transfer) {
    const TCurl& api = Curl();
    std::unique_ptr<CURL, TCurlDeleter> curl(api.EasyInit());
    if (!curl) throw EDownloadError("the download could not be prepared");
    CURL* h = curl.get();
    TBody body;
    body.MaxBytes = settings.MaxBytes;
    char error[CURL_ERROR_SIZE] = {};

    Check(api.EasySetopt(h, CURLOPT_URL, url.c_str()), "address");
    Check(api.EasySetopt(h, CURLOPT_PROTOCOLS_STR, "https"), "protocols");
    // Redirects are held to https as well, so a server cannot send the transfer on to plain http.
    Check(api.EasySetopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https"), "protocols");
    Check(api.EasySetopt(h, CURLOPT_FOLLOWLOCATION, 1L), "redirects");
    Check(api.EasySetopt(h, CURLOPT_MAXREDIRS, 3L), "redirects");
    Check(api.EasySetopt(h, CURLOPT_SSL_VERIFYPEER, 1L), "verification");
    Check(api.EasySetopt(h, CURLOPT_SSL_VERIFYHOST, 2L), "verification");
    Check(api.EasySetopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)), "TLS");
    if (!settings.CaFile.empty()) {
        Check(api.EasySetopt(h, CURLOPT_CAINFO, settings.CaFile.c_str()), "certificates");
        // Clears the default certificate directory, so that the given file alone decides which
        // authorities are accepted.
        Check(api.EasySetopt(h, CURLOPT_CAPATH, nullptr), "certificates");
    }
    Check(api.EasySetopt(h, CURLOPT_CONNECTTIMEOUT_MS, settings.ConnectTimeoutMs), "time limit");
    Check(api.EasySetopt(h, CURLOPT_TIMEOUT_MS, settings.TransferLimitMs), "time limit");
    // Keeps libcurl from using signals for its time limits, which would not suit a program with
    // several threads.
    Check(api.EasySetopt(h, CURLOPT_NOSIGNAL, 1L), "signals");
    // Turns an HTTP status of 400 or above into an error instead of delivering the error page as
    // the body.
    Check(api.EasySetopt(h, CURLOPT_FAILONERROR, 1L), "status");
    // Refuses a size announced as too large up front; WriteBody covers answers whose size is not
    // announced.
    Check(api.EasySetopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.MaxBytes)), "size");
    Check(api.EasySetopt(h, CURLOPT_WRITEFUNCTION, &WriteBody), "body");
    Check(api.EasySetopt(h, CURLOPT_WRITEDATA, &body), "body");
    Check(api.EasySetopt(h, CURLOPT_ERRORBUFFER, error), "errors");

    // Only the proxy we name: libcurl's own look at the environment is switched off.
    std::string proxyHost;
    int proxyPort = 0;
    std::string proxy;
    if (settings.UseSystemProxy && GetSystemProxy(proxyHost, proxyPort) && !proxyHost.empty()) {
        proxy = proxyHost;
        if (proxyPort > 0) proxy.append(":").append(std::to_string(proxyPort));
    }
    Check(api.EasySetopt(h, CURLOPT_PROXY, proxy.c_str()), "proxy");
    const std::string noProxy = EnvironmentValue({"no_proxy", "NO_PROXY"});
    if (!proxy.empty() && !noProxy.empty())
        Check(api.EasySetopt(h, CURLOPT_NOPROXY, noProxy.c_str()), "proxy");

    const CURLcode code = Perform(h, transfer);
    // Tested first, because an abort by WriteBody reaches this point as a plain write error.
    if (body.TooLarge || code == CURLE_FILESIZE_EXCEEDED)
        throw EDownloadError("the answer is larger than " + std::to_string(settings.MaxBytes) + " bytes");
    // The buffer holds the more detailed message but may be empty, and then the general text for
    // the code is used.
    if (code != CURLE_OK) throw EDownloadError(*error ? std::string(error) : api.EasyStrerror(code));
    return std::move(body.Bytes);
}

} // namespace

std::string DownloadFile(const std::string& url, const TDownloadSettings& settings) {
    return Download(url, settings, nullptr);
}

std::shared_future<std::string> StartDownload(const std::string& url, const TDownloadSettings& settings) {
    // Opened (and set up) here, not on the download's thread; a failure shows as an empty answer.
    try {
        (void)Curl();
    } catch (const EDownloadError&) {
    }
    TDownloads& downloads = Downloads();
    downloads.Reap();
    auto promise = std::make_shared<std::promise<std::string>>();
    std::shared_future<std::string> result = promise->get_future().share();
    // Held until the thread is stored in its entry, so CancelDownloads cannot meet an entry
    // without a thread to join.
    std::lock_guard<std::mutex> lock(downloads.Mutex);
    TTransfer& transfer = downloads.Transfers.emplace_back();
    try {
        // The address and settings are copied, since the caller may return long before the thread
        // ends.
        transfer.Thread = std::thread([promise, url, settings, &transfer, &downloads] {
            std::string bytes;
            try {
                bytes = Download(url, settings, &transfer);
            } catch (...) {
                bytes.clear();
            }
            promise->set_value(std::move(bytes));
            std::lock_guard<std::mutex> done(downloads.Mutex);
            // Set last, after the answer is delivered, so Reap picks up only threads that are
            // about to end.
            transfer.Done = true;
        });
    } catch (const std::system_error&) {
        // An entry without a thread must not stay, as joining it would throw. The promise is still
        // fulfilled, so nobody waits forever.
        downloads.Transfers.pop_back();
        promise->set_value({});
    }
    return result;
}

// Blocks until the transfers it found have ended; their futures still receive a value.
void CancelDownloads() {
    TDownloads& downloads = Downloads();
    std::list<TTransfer> all;
    {
        std::lock_guard<std::mutex> lock(downloads.Mutex);
        for (TTransfer& t : downloads.Transfers) {
            t.Cancelled = true;
            if (t.Multi) Curl().MultiWakeup(t.Multi);
        }
        all.splice(all.end(), downloads.Transfers);
    }
    // Joined without the mutex, which each thread still needs to withdraw its handle and set Done.
    // The local list keeps the entries alive until then.
    for (TTransfer& t : all)
        t.Thread.join();
}

// False means that the time ran out; the transfer then goes on in the background until it ends or
// is cancelled. True means that it ended, and empty bytes may then stand for a failure. A negative
// time counts as 0.
bool DownloadBytes(const std::string& url, int timeOutMs, std::string& bytes,
                   const TDownloadSettings& settings) {
    bytes.clear();
    const std::shared_future<std::string> task = StartDownload(url, settings);
    if (task.wait_for(std::chrono::milliseconds(timeOutMs < 0 ? 0 : timeOutMs)) != std::future_status::ready)
        return false;
    bytes = task.get();
    return true;
}

} // namespace tvm
