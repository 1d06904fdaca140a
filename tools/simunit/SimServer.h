#pragma once

#include "tools/simunit/SimLog.h"
#include "tools/simunit/SimMemory.h"
#include "tools/simunit/SimOptions.h"
#include "tools/simunit/SimUnit.h"
#include "tools/simunit/SimWire.h"

#include <list>
#include <memory>
#include <random>
#include <string>

namespace simunit {

// Listens on the Unix socket and serves every connection, each carrying the raw MIDI byte
// stream both ways. SIGTERM and SIGINT end it, SIGUSR1 writes the memory file.
class Server {
public:
    Server(const Options& options, Unit& unit, const Memory& memory, const Log& log);
    ~Server();

    // Runs until a terminating signal; returns the exit status.
    int Run();

private:
    struct Client;

    bool Listen(std::string& error);
    void Accept();
    // False when the client is gone.
    bool ReadFrom(Client& client);
    void Send(Client& client, const Reply& reply);
    Bytes WithRealTime(const Bytes& bytes);
    bool WriteAll(int fd, const uint8_t* bytes, size_t size);
    void SaveMemory() const;

    const Options& m_options;
    Unit& m_unit;
    const Memory& m_memory;
    const Log& m_log;
    int m_listener = -1;
    int m_signals = -1;
    std::list<std::unique_ptr<Client>> m_clients;
    std::mt19937 m_random;
};

}  // namespace simunit
