/*
 * Keeps a status code and a separate logical result, so clearing the code leaves the last result
 * standing.
 */
#include "planner/storage/status.h"

namespace storage {
namespace {

int status = kOk;
bool result_ok = true;

}  // namespace

int StorageStatus() { return status; }
bool NoError() { return status == kOk; }
bool ResultOk() { return result_ok; }

void BeginOperation() { status = kOk; }
int SetStatus(int code) { return status = code; }
void SetResult(bool ok) { result_ok = ok; }

}  // namespace storage
