#pragma once

class BusinessCategoryDropdown;
class CompanyEditForm;

// Puts a pick list of the form's loaded business categories in the place of `current` (the same
// layout slot, the same object name), with the form's choice selected and locked when the form
// fixes it; the old list is deleted later. Answers the new list. Shared by the desktop panel and
// the phone page of the company form.
BusinessCategoryDropdown* replaceCategoryPick(CompanyEditForm& form, BusinessCategoryDropdown* current);
