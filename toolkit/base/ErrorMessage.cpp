// SPDX-License-Identifier: MIT
#include "toolkit/base/ErrorMessage.h"

#include <new>

#include "calc/Exception.h"

void AsException(const std::exception_ptr& failure,
                 const std::function<void(const Exception&)>& show) {
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& error) {
        show(error);
    } catch (const std::bad_alloc&) {
        show(Exception("Out of memory"));
    } catch (const std::exception& error) {
        show(Exception(error.what()));
    } catch (...) {
        show(Exception("Unknown error"));
    }
}
