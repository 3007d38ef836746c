#pragma once
// Holds COM open on the calling thread for as long as the object lives. The COM services keep
// one, so they work whoever else has or has not opened COM on the user-interface thread.
class ComApartment {
 public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  bool Ok() const { return ok_; }

 private:
  bool ok_ = false;
};
