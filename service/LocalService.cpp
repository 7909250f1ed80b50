/*
 * Builds the service from the store upwards and takes it down in reverse. The router works on the
 * store and the server holds a reference to the router, so Stop ends the server's threads before
 * either goes.
 */
#include "service/LocalService.h"

#include "service/HttpServer.h"
#include "service/Pc1Cipher.h"
#include "service/ServiceFiles.h"
#include "service/ServiceRouter.h"
#include "service/ServiceStore.h"

LocalService::LocalService() = default;

LocalService::~LocalService() { Stop(); }

bool LocalService::Start(const Options& options, std::string& error) {
  // Starting again replaces a running service; on a fresh object this does nothing.
  Stop();
  if (!ServiceFiles::PrepareDataFolder(options.dataFolder, error)) return false;
  const std::string path = options.dataFolder + "/" + ServiceFiles::kStoreName;
  if (!ServiceFiles::PrepareStoreFile(path, error)) return false;
  _store = ServiceStore::Open(path, error);
  if (!_store) {
    error = "cannot open the store " + path + ": " + error;
    return false;
  }
  // The fields' cipher key is the store's setting "cipherkey", by default
  // the game's own default, so both ends agree out of the box.
  _router = std::make_unique<ServiceRouter>(*_store, _store->Setting("cipherkey", Pc1Cipher::kDefaultKey));
  _server = std::make_unique<HttpServer>(*_router, options.connectionTimeoutMs);
  // The port file comes second because a port given as 0 is known only once the server listens.
  if (!_server->Start(options.port, error) ||
      (!options.portFile.empty() && !ServiceFiles::WritePortFile(options.portFile, _server->Port(), error))) {
    Stop();
    return false;
  }
  return true;
}

void LocalService::Stop() {
  if (_server) _server->Stop();
  _server.reset();
  _router.reset();
  _store.reset();
}

int LocalService::Port() const { return _server ? _server->Port() : 0; }
